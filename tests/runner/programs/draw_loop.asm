; Counts in V2 and draws a dot, for ever: under display wait at most one
; sprite a frame.
        LD I, dot
loop:   ADD V2, 1
        DRW V0, V1, 1
        JP loop
dot:    DB 0x80
