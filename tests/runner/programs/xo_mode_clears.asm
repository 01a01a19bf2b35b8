; A change of mode clears both planes, whichever are selected; the same mode
; again keeps the picture.
        PROFILE xo-chip
        PLANE 3
        LD I, LONG dot
        DRW V0, V0, 1           ; both planes at pixel (0, 0) of 64x32 mode
        PLANE 2
        HIGH                    ; the screen is cleared
        DRW V0, V0, 1           ; plane 2 at cell (0, 0)
        HIGH                    ; kept
end:    JP end

dot:    DB 0x80, 0x80
