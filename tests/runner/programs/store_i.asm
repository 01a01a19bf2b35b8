; Stores V0..V2 at 0x400 and leaves I where the platform leaves it; then
; shifts V5 := V6 >> 1 or V5 >>= 1, and ORs with a flag of 7 in VF.
        LD V0, 1
        LD V1, 2
        LD V2, 3
        LD I, 0x400
        LD [I], V2
        LD V5, 8
        LD V6, 0x40
        SHR V5, V6
        LD VF, 7
        OR V0, V1
end:    JP end
