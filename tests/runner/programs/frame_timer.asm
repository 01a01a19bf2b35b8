; The delay timer set to 60 and awaited: one second on every platform.
        LD V0, 60
        LD DT, V0
wait:   LD V1, DT
        SE V1, 0
        JP wait
end:    JP end
