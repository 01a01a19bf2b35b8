; Reads its choice from 0x1FF, where --poke puts it, and shows it as a digit
; at the top left; then jumps to itself.
        LD I, 0x1FF
        LD V0, [I]
        LD F, V0
        LD V1, 0
        DRW V1, V1, 5
done:   JP done
