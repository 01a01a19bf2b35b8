# A watchpoint on the bytes a store rewrites names the store; the rewritten instruction runs.
dis patch 2
watch patch..patch+1
continue
dis patch 2
step
print VA
reverse-continue
print VA
watch I
watch [score+1]
info breakpoints
continue
continue
continue
x score 3
reverse-continue
reverse-continue
reverse-continue
reverse-continue
