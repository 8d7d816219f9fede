// table later
