local t = [[
for k, v in t do
]] .. [==[ ]] ]==]
-- comment
return #t
