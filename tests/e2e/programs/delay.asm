; Waits for a key, lets the delay timer run down from 240 (four seconds at
; 60 a second) and exits with status 0.
        LD V0, K
        LD V1, 240
        LD DT, V1
wait:   LD V1, DT
        SE V1, 0
        JP wait
        EXIT
