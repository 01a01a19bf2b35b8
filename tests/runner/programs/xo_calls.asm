; Calls without returns: XO-CHIP's stack holds 16 return addresses, and the
; 17th call ends the run.
start:  CALL again
again:  CALL again
