-- Lua 5.0 loops that the conversion check reports
for k, v in t do
    Dialog.Message("x", v)
end
for i,v in ipairs(list) do end
for   name , value   in   settings   do print(name) end
local s = "for k in t do"
--[[ for a in b do ]]
