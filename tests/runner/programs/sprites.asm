; 64x32 sprites, then the exit: the digit 7 of the small font at the top left,
; a three-row pattern at (10, 5), and a block drawn twice at (40, 20), which
; vanishes again and leaves VF = 1 from the collision.
        LD V2, 7
        LD F, V2
        LD V0, 0
        LD V1, 0
        DRW V0, V1, 5

        LD I, pattern
        LD V0, 10
        LD V1, 5
        DRW V0, V1, 3

        LD I, block
        LD V0, 40
        LD V1, 20
        DRW V0, V1, 2
        DRW V0, V1, 2
        EXIT

pattern: DB 0b10000001, 0b01111110, 0b10100101
block:   DB 0xFF, 0xFF
