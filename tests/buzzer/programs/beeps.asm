; Three beeps, of 9, 30 and 15 counts of the sound timer, each followed by 30
; counts of silence (the delay timer runs for the beep and the silence), and
; then the exit.
        LD V0, 9
        CALL beep
        LD V0, 30
        CALL beep
        LD V0, 15
        CALL beep
        EXIT

beep:   LD ST, V0
        LD V1, V0
        ADD V1, 30
        LD DT, V1
wait:   LD V2, DT
        SE V2, 0
        JP wait
        RET
