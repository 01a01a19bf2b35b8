; Waits for a key in V3, then rests.
        LD V3, K
end:    JP end
