; The buzzer held on: ST is set to 6 at every step of the delay timer (DT set
; to 3, then awaited), so it never runs out, and the program does nothing
; else. It ends after `rounds` rounds of 100 steps, 5 s each at vantrel's 50 ms.
rounds  EQU 255
        LD V0, 6
        LD V5, rounds
round:  LD V4, 100
step:   LD ST, V0
        LD V1, 3
        LD DT, V1
wait:   LD V2, DT
        SE V2, 0
        JP wait
        ADD V4, 255             ; V4 - 1
        SE V4, 0
        JP step
        ADD V5, 255
        SE V5, 0
        JP round
        EXIT
