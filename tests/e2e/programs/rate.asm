; Counts the rounds of a four-instruction loop while the delay timer runs down
; from 60 (one second), so the count is a quarter of the instructions run in a
; second. It shows the count in binary on the top row, bit 7 first, one cell
; for each bit and one gap after it (a lit cell is a set bit), and then a bar
; on row 2 to say that the count is complete.
        LD V2, 0
        LD V1, 60
        LD DT, V1
count:  ADD V2, 1
        LD V1, DT
        SE V1, 0
        JP count

        LD I, dot
        LD V3, 0
        LD V4, 0
bits:   SHL V2
        SE VF, 1
        JP next
        DRW V3, V4, 1
next:   ADD V3, 2
        SE V3, 16
        JP bits

        LD I, bar
        LD V3, 0
        LD V4, 2
        DRW V3, V4, 1
done:   JP done

dot:    DB 0x80
bar:    DB 0xFF
