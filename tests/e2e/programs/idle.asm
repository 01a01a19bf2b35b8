; Draws nothing and runs until it is stopped from outside.
idle:   JP idle
