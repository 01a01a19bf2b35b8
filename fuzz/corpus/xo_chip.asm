; XO-CHIP's words on both planes in both modes: the four-byte load and a skip
; over it, plane masks, sprites of one and two planes, scrolls up and down,
; register ranges to and from memory past 0xFFF, the sound's pattern and
; pitch, 16 flag bytes and a change of mode, then code past 0xFFF.
; Settings byte 0x38: the xo-chip profile, 64x32 mode, scale 1, no keys.
        PROFILE xo-chip
        LD I, LONG sprite
        PLANE 3
        LD V1, 60
        LD V2, 28
        DRW V1, V2, 4           ; both planes, across the corner
        DRW V1, V2, 0           ; 16x16 on both planes, 64 bytes
        PLANE 2
        SCU 3
        SCD 1
        SCR
        SCL
        PLANE 1
        CLS
        SE V1, 60
        LD I, LONG 0xFFFF       ; skipped, all four bytes
        LD I, LONG far
        LD V3, 0x33
        SAVE V1, V3
        LOAD V4, V6
        SAVE V6, V4
        AUDIO
        PITCH V3
        LD R, VF
        LD VF, R
        HIGH
        PLANE 3
        DRW V1, V2, 0
        LOW
        PLANE 0
        DRW V1, V2, 1
        LD V0, 1
        JP V0, 0xFFF            ; on to 0x1000

sprite: DB 0xFF, 0x81, 0x81, 0xFF, 0x3C, 0x42, 0x42, 0x3C
        DB 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00
        DB 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F
        DB 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18
        DB 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55
        DB 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81
        DB 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00
        DB 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80

        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256
        DB 0
        ALIGN 256                ; 0x1000
        LD V7, 7
        EXIT
far:    DB 0, 0, 0, 0
        DB 0x38, 0x00, 0x00
