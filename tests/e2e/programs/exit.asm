; Draws a bar and exits with status 0.
        LD I, bar
        LD V0, 0
        DRW V0, V0, 1
        EXIT

bar:    DB 0xFF
