# An undefined instruction ends the run; going back and forth meets it again.
continue
regs
reverse-step 2
step 5
