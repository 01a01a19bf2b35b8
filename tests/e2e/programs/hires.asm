; 128x64 mode: a 16x16 sprite (a box with a diagonal) and an 8-wide bar at
; the right edge that wraps to the left one.
        HIGH
        LD V0, 100
        LD V1, 40
        LD I, box
        DRW V0, V1, 0

        LD V0, 124
        LD V1, 2
        LD I, bar
        DRW V0, V1, 1
done:   JP done

box:    DW 0xFFFF, 0xC001, 0xA001, 0x9001, 0x8801, 0x8401, 0x8201, 0x8101
        DW 0x8081, 0x8041, 0x8021, 0x8011, 0x8009, 0x8005, 0x8003, 0xFFFF
bar:    DB 0xFF
