; Sprites that wrap in 64x32 mode: a frame at the bottom right corner that
; goes on at the left and top edges, and a bar whose position lies past both
; edges (200, 40 is 8, 8 on the screen).
        LD V0, 60
        LD V1, 30
        LD I, frame
        DRW V0, V1, 4

        LD V0, 200
        LD V1, 40
        LD I, bar
        DRW V0, V1, 1
done:   JP done

frame:  DB 0xFF, 0x81, 0x81, 0xFF
bar:    DB 0xF0
