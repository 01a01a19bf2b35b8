; Sprites in 64x32 mode: a pattern, a font digit, and a bar that is drawn only
; when a block drawn twice at the same place reported no collision the first
; time and a collision the second time (and so vanished again).
        LD V0, 10
        LD V1, 5
        LD I, pattern
        DRW V0, V1, 3

        LD V2, 0xA
        LD F, V2
        LD V0, 30
        LD V1, 10
        DRW V0, V1, 5

        LD I, block
        LD V0, 40
        LD V1, 20
        DRW V0, V1, 2
        SE VF, 0
        JP done
        DRW V0, V1, 2
        SE VF, 1
        JP done
        LD I, bar
        LD V0, 50
        LD V1, 25
        DRW V0, V1, 1
done:   JP done

pattern: DB 0b10000001, 0b01111110, 0b10100101
block:   DB 0xFF, 0xFF
bar:     DB 0xFF
