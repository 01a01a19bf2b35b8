; Counts frames: every time DT reaches 0 it is set to 6 again (about 0.1 s)
; and the count in V5 goes up; the count is shown in decimal at the top left,
; three digits, redrawn each frame. Runs until it is stopped.
        LD V5, 0
frame:  LD V1, 6
        LD DT, V1
        LD I, digits
        LD B, V5
        LD V2, [I]
        CLS
        LD V3, 0
        LD V4, 0
        LD F, V0
        DRW V3, V4, 5
        LD V3, 5
        LD F, V1
        DRW V3, V4, 5
        LD V3, 10
        LD F, V2
        DRW V3, V4, 5
wait:   LD V1, DT
        SE V1, 0
        JP wait
        ADD V5, 1
        JP frame

digits: DB 0, 0, 0
