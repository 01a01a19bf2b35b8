; Key skips for held and free keys, a key number past F, and a key wait that
; first waits and then takes the lowest held key.
; Settings 0x04 0x02 0x20: keys 5 and 9 go down after 256 instructions.
        LD V1, 5
        SKNP V1             ; not held yet: skips
        JP fail
        SKP V1
        JP wait
        JP fail
wait:   LD V0, K            ; waits until keys 5 and 9 go down, then V0 = 5
        SE V0, 5
        JP fail
        SKP V1
        JP fail
        LD V2, 9
        SKP V2
        JP fail
        LD V3, 0x25         ; no such key: not held
        SKNP V3
        JP fail
        LD V4, K            ; held already: no wait
        LD F, V4
        LD V5, 10
        DRW V5, V5, 5
        EXIT
fail:   DW 0x0000
        DB 0x04, 0x02, 0x20
