# Shared by the ghost tests (sourced after x11.bash): pictures straight ahead during a
# flight on FLAT, how much of them is not sky, and the end of a flight named "G".

# flight_pictures: four pictures of the window a quarter of a second apart, from a second
# after the thrust on, as $work/flight1.png to flight4.png.
flight_pictures() {
  local shot
  sleep 0.75
  for shot in 1 2 3 4; do
    sleep 0.25
    import -window "$wid" "$work/flight$shot.png"
  done
}

# finish_as_g: Esc once the flight is through the finish, the name "G" in the hall of
# fame, and the game left with exit status 0.
finish_as_g() {
  sleep 1.25
  keys Escape
  wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
  keys shift+g Return
  quit_with_escape 10
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# Pixels other than sky straight ahead at eye level (the horizon's row, 133 rows up from the
# bottom of 200), where a glider flying the same line ahead is seen: the most of the four
# pictures of the flight.
ahead_pixels() {
  local most=0 n shot
  for shot in 1 2 3 4; do
    n=$(convert "$work/flight$shot.png" -crop 200x50+540+290 -depth 8 txt:- | grep -v '^#' | grep -vc "$SKY" || true)
    [ "$n" -gt "$most" ] && most=$n
  done
  echo "$most"
}
