; I at and past the top of memory: decimal digits, block stores and loads,
; sprites and font addresses beyond the fonts, flag stores past V7.
; Settings byte 0x01: start in 128x64 mode, scale 1, no keys.
        LD V1, 254
        LD I, 0xFFE
        LD B, V1            ; 3 bytes from 0xFFE
        LD I, 0xFF8
        LD VF, 0xAA
        LD [I], VF          ; 16 bytes from 0xFF8
        LD VF, [I]
        LD I, 0xFFF
        LD V2, 2
        ADD I, V2           ; I = 0x1001, past memory
        LD [I], V3
        LD V3, [I]
        LD B, V1
        LD V4, 60
        DRW V4, V4, 0       ; 32 bytes from past the top
        LD I, 0xFF0
        DRW V4, V4, 0
        LD V5, 0xFF
        LD F, V5            ; I = 0x4FB
        DRW V4, V4, 5
        LD HF, V5           ; I = 0xAF6
        DRW V4, V4, 10
        LD R, VF            ; more registers than flag bytes
        LD VF, R
        LD R, V7
        LD V7, R
        LD V6, 0xFF
        LD I, 0xFFF
        ADD I, V6
        ADD I, V6
        LD [I], V0
        EXIT
        DB 0x01, 0x00, 0x00
