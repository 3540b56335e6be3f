result = Dialog.Message("Title, with comma", RGB(1, 2, 3), 5, [[long
text]]);
	local a, b = Name({1, 2}, 'x,y', --[[c]] 3)
if x == Dialog.Message("a\"b", 1) then end
Name(
Name((((
