; Another platform's machine: the 16x16 sprite in 64x32 mode, sprites cut at
; the edges, whole-pixel scrolls, shifts in place, Bxnn, the memory copies,
; then 128x64 mode with a sprite cut at the bottom.
; Settings byte 0x20: the schip-legacy profile, 64x32 mode, scale 1, no keys.
        LD V0, 60
        LD V1, 28
        LD I, block
        DRW V0, V1, 0       ; 16x16 at the corner: cut, not wrapped
        DRW V0, V1, 0
        SE VF, 1
        JP fail
        LD V0, 0
        DRW V0, V0, 0
        SCD 3
        SCR
        SCL
        LD V2, 0x81
        SHL V2
        SHR V2, V3
        LD V0, 0
        LD V2, 0            ; read as Bxnn, copies (at 0x2nn) adds V2
        JP V0, copies
fail:   JP fail
copies: LD I, 0x600
        LD V5, 0x55
        LD [I], V5
        LD I, 0x600
        LD V5, [I]
        HIGH
        LD V0, 100
        LD V1, 60
        LD I, block
        DRW V0, V1, 0
        DRW V0, V1, 0
        LOW
        CLS
        EXIT
block:  DB 0xFF, 0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81
        DB 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81
        DB 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81
        DB 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF, 0xFF
        DB 0x20, 0x00, 0x00
