; A game-like load: at every timer step (the delay timer set to 3, then
; awaited) four 8x8 sprites are erased and drawn again one pixel further on.
        LD V1, 4
        LD V2, 4
        LD V3, 20
        LD V4, 10
        LD V5, 36
        LD V6, 16
        LD V7, 52
        LD V8, 22
        LD I, block
        DRW V1, V2, 8
        DRW V3, V4, 8
        DRW V5, V6, 8
        DRW V7, V8, 8

frame:  LD V0, 3
        LD DT, V0
        DRW V1, V2, 8           ; erase
        DRW V3, V4, 8
        DRW V5, V6, 8
        DRW V7, V8, 8
        ADD V1, 1               ; move
        ADD V4, 1
        ADD V5, 0xFF
        ADD V8, 0xFF
        DRW V1, V2, 8           ; draw
        DRW V3, V4, 8
        DRW V5, V6, 8
        DRW V7, V8, 8
wait:   LD V0, DT
        SE V0, 0
        JP wait
        JP frame

block:  DB 0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C
