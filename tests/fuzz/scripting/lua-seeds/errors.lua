function broken(
  if x then
end
