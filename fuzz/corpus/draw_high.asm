; 128x64 drawing: the large font, 16x16 sprites wrapping at the corner, and
; back to 64x32 over the mixed picture.
; Settings byte 0x02: start in 64x32 mode, scale 2, no keys.
        HIGH
        LD V0, 0
        LD V1, 0
        LD V2, 0
digits: LD HF, V0
        DRW V1, V2, 10
        ADD V1, 8
        ADD V0, 1
        SE V0, 16
        JP digits
        LD I, big
        LD V1, 120          ; 16 wide at x = 120 wraps to columns 0..7
        LD V2, 60           ; 16 rows at y = 60 wrap to rows 0..11
        DRW V1, V2, 0
        LD V1, 200          ; reduced to 72, 6
        LD V2, 70
        DRW V1, V2, 0
        LOW
        LD V1, 3
        LD V2, 3
        LD V3, 4
        LD F, V3
        DRW V1, V2, 5       ; 64x32 cells over 128x64 pixels
        HIGH
        DRW V1, V2, 5
        EXIT
big:    DB 0xFF, 0xFF, 0x80, 0x01, 0x80, 0x01, 0x80, 0x01
        DB 0x80, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x01
        DB 0x80, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x01
        DB 0x80, 0x01, 0x80, 0x01, 0xFF, 0xFF, 0xAA, 0x55
        DB 0x02, 0x00, 0x00
