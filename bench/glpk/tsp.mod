/* Symmetric TSP as the textbook integer program: one binary variable per
   edge, degree 2 at every node, and the subtour cuts the driver
   (subtour_loop.py) has found so far, given as data. */

param n, integer, >= 3;
set V := 1..n;
set E := {i in V, j in V: i < j};
param c{E};

/* Each cut k names a node set S[k] that a previous solution closed into a
   cycle of its own. */
set K;
set S{K} within V;

var x{E}, binary;

minimize length: sum{(i,j) in E} c[i,j] * x[i,j];

s.t. degree{v in V}: sum{u in V: u < v} x[u,v] + sum{w in V: w > v} x[v,w] = 2;

/* Fewer edges inside S than nodes: no cycle closes within S. */
s.t. subtour{k in K}: sum{i in S[k], j in S[k]: i < j} x[i,j] <= card(S[k]) - 1;

solve;

/* The chosen edges, one "i j" a line, for the driver. */
printf{(i,j) in E: x[i,j] > 0.5} "%d %d\n", i, j;

end;
