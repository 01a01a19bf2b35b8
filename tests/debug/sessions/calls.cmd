# bt, finish, next over a call, x, print, dis, profile, the end and going back from it.
break count
info breakpoints
continue
bt
regs
finish
bt
finish
next
next
next
next
print V0
print I
print [block]
x block 4

dis
dis count 2
delete 1
finish
finish
next 3
next
print V2
tbreak again
continue
info breakpoints
continue
profile
step
reverse-step 5
regs
reverse-continue
help finish
quit
