; Scrolls on the selected planes in 64x32 mode, by whole pixels: a pixel on
; both planes, then plane 1 alone moved up one pixel and right four.
        PROFILE xo-chip
        PLANE 3
        LD I, LONG dot
        LD V1, 2
        DRW V1, V1, 1           ; both planes at pixel (2, 2): cells 4..5, 4..5
        PLANE 1
        SCU 1                   ; plane 1 up one pixel: cells 4..5, 2..3
        SCR                     ; and right four pixels: cells 12..13, 2..3
        LD VB, 1
end:    JP end

dot:    DB 0x80, 0x80
