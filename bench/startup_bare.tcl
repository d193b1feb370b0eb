# The start-up workload of bench/startup with bare Tcl/Tk, the floor the library is measured
# against: the same window as startup_tavlo, one photo shown by every button.
#   wish startup_bare.tcl PICTURES_DIR
set dir [lindex $argv 0]
wm geometry . 1000x700+0+0
wm title . Start-up
. configure -bg #f0f0f0

image create photo src -file [file join $dir icon-64.png]
image create photo icon -width 32 -height 32
icon copy src -subsample 2 2
image delete src

# The cut-corner outline of a 160x40 button with corners of 8, smoothed.
set outline {8 0 152 0 152 0 160 8 160 8 160 32 160 32 152 40 152 40 8 40 8 40 0 32 0 32 0 8 0 8 8 0}
for {set i 0} {$i < 60} {incr i} {
    set c .b$i
    canvas $c -width 160 -height 40
    place $c -x [expr {4 + ($i % 6) * 164}] -y [expr {4 + ($i / 6) * 44}] -width 160 -height 40
    $c create polygon {*}$outline -fill #0078d7 -smooth 1
    $c create image 16 20 -image icon
    $c create text 80 20 -text "Button $i" -fill #ffffff -font {Helvetica 10} -anchor center
}
for {set i 0} {$i < 30} {incr i} {
    set f .l$i
    frame $f -bg #ffffff
    place $f -x [expr {4 + ($i % 6) * 164}] -y [expr {452 + ($i / 6) * 34}] -width 160 -height 30
    canvas $f.canvas -bg #ffffff -width 160 -height 30 -relief sunken
    pack $f.canvas
    $f.canvas create text 80 15 -text "Label $i" -fill #000000 -font {Helvetica 10 normal roman} -anchor center
}
update
exit
