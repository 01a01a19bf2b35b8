; 64x32 drawing: font digits, wrap at both edges, a redraw that collides,
; the 8x16 sprite of DRW n = 0, then a clear.
; Settings byte 0x00: start in 64x32 mode, scale 1, no keys.
        LD V0, 0
        LD V1, 0
        LD V2, 0
digits: LD F, V0
        DRW V1, V2, 5
        ADD V1, 5
        ADD V0, 1
        SE V0, 16
        JP digits
        LD V1, 62           ; 8 wide at x = 62 wraps to columns 0..5
        LD V2, 30           ; 5 rows at y = 30 wrap to rows 0..2
        LD I, block
        DRW V1, V2, 5
        DRW V1, V2, 5       ; same place again: every pixel goes off
        SE VF, 1
        JP fail
        LD V1, 200          ; reduced to 8, 8
        LD V2, 40
        LD I, tall
        DRW V1, V2, 0       ; 8x16 from 16 bytes in this mode
        CLS
        EXIT
fail:   DW 0x0000           ; undefined: the run stops with status 1
block:  DB 0xFF, 0x81, 0x81, 0x81, 0xFF
tall:   DB 0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18
        DB 0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18
        DB 0x00, 0x00, 0x00
