# Reads a client's Wayland requests (WAYLAND_DEBUG=client) and checks that every window the program opens
# while its main window is up is a child of a window that is up (xdg_toplevel.set_parent), which a
# compositor needs to open a dialog over its owner: where a client cannot learn its position, the request
# is what there is to see. Prints each toplevel without one and exits 1; 1 also when no such window came.
#   awk -v main="Varnholt - Drevmark V1.02" -f scripts/wayland-owners.awk LOG
function number(text) { sub(/^[^@]*@/, "", text); sub(/[^0-9].*$/, "", text); return text + 0 }
/-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/ {
    match($0, /new id xdg_toplevel@[0-9]+/)
    id = number(substr($0, RSTART, RLENGTH))
    windows++
    current[id] = windows
    live[id] = 1
    underMain[windows] = mainsUp > 0
    next
}
/-> xdg_toplevel@[0-9]+\.set_parent\(/ {
    match($0, /xdg_toplevel@[0-9]+\.set_parent/)
    id = number(substr($0, RSTART, RLENGTH))
    parent[current[id]] = ""
    if (match($0, /set_parent\(xdg_toplevel@[0-9]+\)/)) {
        owner = number(substr($0, RSTART, RLENGTH))
        if (live[owner])
            parent[current[id]] = current[owner]
    }
    next
}
/-> xdg_toplevel@[0-9]+\.set_title\(/ {
    match($0, /xdg_toplevel@[0-9]+\.set_title/)
    id = number(substr($0, RSTART, RLENGTH))
    title = $0
    sub(/^.*set_title\("/, "", title)
    sub(/"\)[^)]*$/, "", title)
    if (title == main && !isMain[current[id]]) {
        isMain[current[id]] = 1
        mainsUp++
    }
    name[current[id]] = title
    next
}
/-> xdg_toplevel@[0-9]+\.destroy\(\)/ {
    match($0, /xdg_toplevel@[0-9]+\.destroy/)
    id = number(substr($0, RSTART, RLENGTH))
    live[id] = 0
    if (isMain[current[id]])
        mainsUp--
}
END {
    failed = 0
    for (k = 1; k <= windows; k++) {
        if (isMain[k] || !underMain[k])
            continue
        owned++
        if (parent[k] == "") {
            printf "wayland-owners: \"%s\" opened with no owner (no xdg_toplevel.set_parent to a window that is up)\n", name[k]
            failed = 1
        }
    }
    if (owned == 0) {
        print "wayland-owners: no window was opened over the main window"
        failed = 1
    }
    if (!failed)
        printf "wayland-owners: each of the %d windows opened over the main window names its owner\n", owned
    exit failed
}
