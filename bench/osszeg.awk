# The report's work done in mawk, as the yardstick of bench/run: every
# customer's quantities summed and printed, then the shop's total.
{
  s = 0
  for (i = 3; i <= NF; i += 2)
    s += $i
  t += s
  print $1 " vasarolt mennyisege:" s "kg"
}
END { print "A bolt napi eladott mennyisege: " t "kg" }
