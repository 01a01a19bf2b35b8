# --seconds as the end of the run, a key script and press on top of it, watch Vx and I.
watch V3
continue
print V3
delete
press 5
step 50
print V3
release 5
step 50
print V3
watch I
continue
continue
delete
continue
step
next
reverse-step 100
print V3
continue
