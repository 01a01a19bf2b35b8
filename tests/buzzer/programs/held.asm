; Keeps the buzzer on for ever: ST is set again before it can run out.
        LD V0, 10
again:  LD ST, V0
        JP again
