; Sprites that wrap in both modes, then the exit. In 64x32 mode a 4x3 frame at
; (62, 31) goes on at the left edge and at the top; in 128x64 mode a bar at
; (252, 70), which is (124, 6), wraps to the left edge.
        LD I, frame
        LD V0, 62
        LD V1, 31
        DRW V0, V1, 3

        HIGH
        LD I, bar
        LD V0, 252
        LD V1, 70
        DRW V0, V1, 1
        EXIT

frame:  DB 0xF0, 0x90, 0xF0
bar:    DB 0xFF
