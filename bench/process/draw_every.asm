; The heaviest drawing load: 31 of every 32 instructions draw an 8x8 sprite.
        LD V1, 28
        LD V2, 12
        LD I, block
loop:   DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        DRW V1, V2, 8
        JP loop

block:  DB 0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C
