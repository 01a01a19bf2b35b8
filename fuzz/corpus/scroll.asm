; Scrolls in both modes: down by 0, 1 (half a cell in 64x32 mode) and 15,
; right and left, with a sprite drawn between them.
; Settings byte 0x03: start in 128x64 mode, scale 2, no keys.
        LD I, bar
        LD V1, 60
        LD V2, 20
        DRW V1, V2, 4
        SCD 0
        SCD 1
        SCD 15
        SCR
        SCL
        SCL
        DRW V1, V2, 4
        LOW
        DRW V1, V2, 4
        SCD 1
        SCD 3
        SCR
        SCR
        SCL
        DRW V1, V2, 4
        HIGH
        SCD 15
        SCD 15
        SCD 15
        SCD 15
        SCD 15
        EXIT
bar:    DB 0xFF, 0xC3, 0xC3, 0xFF
        DB 0x03, 0x00, 0x00
