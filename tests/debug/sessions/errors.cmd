# Bad input to every command; the session goes on as it was.
foo
re
break nowhere
break 0x10000
break main if V3 ~ 5
tbreak 0x1000
delete 99
delete x
info stuff
watch
watch PC
watch 0x300..0x200
watch nowhere
step 0
step x
next -1
finish
until
continue now
reverse-step x
reverse-continue 3
regs x
print VG
x
x 0x200 0
bt 1
dis nowhere
screen now
set V3
set SP = 1
set V3 = 300
press G
release
profile x
help nothing
quit now
# nothing has changed: no point, no step
info breakpoints
regs
step
regs
