; Scrolls in both modes. Where each piece ends up, in 128x64 cells:
;   pair  drawn at 64x32 (2, 2) = cells 4..7, rows 4..5
;         SCD 2 and SCR in 64x32 mode: two screen rows of scale pixels down
;         and four columns right: cells 8..11, rows 6..7
;   edge  drawn at (120, 50); SCR pushes its right half off the screen for good
;   first drawn at (20, 10)
;   then SCD 3, SCR: pair at 12..15 rows 9..10, edge at 124..127 row 53, first at 24..31 row 13
;   last  drawn at (60, 30)
;   then SCL: pair 8..11, edge 120..123, first 20..27, last 56..63
        LD I, pair
        LD V0, 2
        LD V1, 2
        DRW V0, V1, 1
        SCD 2
        SCR

        HIGH
        LD I, bar
        LD V0, 120
        LD V1, 50
        DRW V0, V1, 1
        LD V0, 20
        LD V1, 10
        DRW V0, V1, 1
        SCD 3
        SCR
        LD V0, 60
        LD V1, 30
        DRW V0, V1, 1
        SCL
done:   JP done

pair:   DB 0b11000000
bar:    DB 0xFF
