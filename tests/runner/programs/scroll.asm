; Scrolling, then the exit. A 64x32 dot at (2, 2) covers cells 4..5 of rows
; 4..5 of the 128x64 grid; SCD 1 in 64x32 mode moves it half a pixel, one
; row: rows 5..6. In 128x64 mode a bar at (8, 20) (cells 8..15) moves right
; by 4 (12..19), down by 2 (row 22) and left by 4 twice (4..11); the dot moves
; with it: cells 4..5 rows 7..8, then right 8..9, then left twice to 0..1.
        LD I, dot
        LD V0, 2
        LD V1, 2
        DRW V0, V1, 1
        SCD 1

        HIGH
        LD I, bar
        LD V0, 8
        LD V1, 20
        DRW V0, V1, 1
        SCR
        SCD 2
        SCL
        SCL
        EXIT

dot:    DB 0x80
bar:    DB 0xFF
