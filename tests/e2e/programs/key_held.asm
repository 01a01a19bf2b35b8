; Polls CHIP-8 key 6 (E on the keyboard): once it is down (Ex9E) a bar shows
; at the top left; once it is up again (ExA1) the program exits with status 0.
        LD V0, 6
        LD V1, 0
        LD I, bar
down:   SKP V0
        JP down
        DRW V1, V1, 1
up:     SKNP V0
        JP up
        EXIT

bar:    DB 0xFF
