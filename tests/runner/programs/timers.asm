; The timers: DT from 10 and ST from 7, counting the rounds of a four-instruction
; loop in V2 until DT is 0, then the exit. Both fall by 3 every 50 ms, so DT is
; 0 after four steps and ST after three.
        LD V2, 0
        LD V1, 10
        LD DT, V1
        LD V1, 7
        LD ST, V1
count:  ADD V2, 1
        LD V1, DT
        SE V1, 0
        JP count
        EXIT
