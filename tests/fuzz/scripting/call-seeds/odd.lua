Dialog.Message("unterminated, 2
Dialog.Message([==[a]]b]==], nil, 11, "")
t[f(1)] = Name(2)
é = Dialog.Message(é)
