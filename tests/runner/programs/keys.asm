; Keys through Ex9E and ExA1: waits until key 5 is held and shows 5 at the
; top left, then waits until it is released and shows 5 again at (10, 0);
; then the exit.
        LD V0, 5
        LD F, V0
        LD V1, 0
down:   SKP V0
        JP down
        DRW V1, V1, 5
up:     SKNP V0
        JP up
        LD V2, 10
        DRW V2, V1, 5
        EXIT
