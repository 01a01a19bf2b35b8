; Draws the same sprite one column further on every third instruction, forever,
; so that the window is always being pushed to the X server.
        LD I, box
draw:   DRW V0, V1, 5
        ADD V0, 1
        JP draw

box:    DB 0xF0, 0x90, 0xF0, 0x90, 0xF0
