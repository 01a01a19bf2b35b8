# A conditional breakpoint, until, a temporary breakpoint, step N, set and its record.
break loop if V3 == 5
continue
print V3
print DT
info breakpoints
step 4
regs
delete
until done
print V3
print V5
reverse-step 10
print V3
set V3 = 9
set DT = 7
set [0x300] = 0xAB
x 0x300 1
step 3
print V3
reverse-step 3
print V3
print DT
step 3
continue
screen
quit
