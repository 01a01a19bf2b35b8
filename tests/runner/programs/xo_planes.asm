; XO-CHIP's planes in 128x64 mode: an 8x2 block on plane 1, one on plane 2,
; one on both, and a row of two halves, one on each plane.
        PROFILE xo-chip
        HIGH
        LD I, LONG block
        LD V1, 0
        DRW V1, V1, 2           ; plane 1 at (0, 0)
        PLANE 2
        LD V2, 8
        DRW V2, V1, 2           ; plane 2 at (8, 0)
        PLANE 3
        LD V2, 16
        DRW V2, V1, 2           ; both at (16, 0)
        LD I, LONG halves
        LD V4, 1
        LD V2, 28
        DRW V2, V4, 1           ; both at (28, 1): ####.... on plane 1, ....#### on plane 2
        LD VA, VF               ; no collision
end:    JP end

block:  DB 0xFF, 0xFF, 0xFF, 0xFF
halves: DB 0xF0, 0x0F
